#pragma once
// The numbered instructions of one story level, on its mission marker: each call shows the next.
#include <string>
#include <vector>

#include "engine/core/object.h"

class Instructions : public sky::Component {
    SKY_COMPONENT(Instructions)
public:
    /// Plain texts, in the order they are given.
    std::vector<std::string> instructions;
    /// The same texts with colour tags, same length and order.
    std::vector<std::string> instructionsWithColor;
    /// Index of the next entry; only grows.
    int a = 0;

    /// Shows entry `a` on the instruction line and moves on; nothing once the list is exhausted.
    void showNextInstruction();
    /// Kept for the buttons wired to it; does nothing.
    void startInSys() {}

    void onCreate() override;
    void describe(sky::Describer& d) override;
};

/// The Instructions on story level `level`'s mission marker (GameManager.levelStartGO), or null.
Instructions* levelInstructions(int level);
