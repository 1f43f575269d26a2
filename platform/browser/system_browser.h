#pragma once
// SystemBrowser: the stand-in for the system's browser. It opens web addresses only (http and
// https, no spaces or control characters), so a button's address can never start a program or
// open a local file. The desktop build gives it an opener (SDL's URL opener); without one, as in
// headless runs, the address is only logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"

namespace sky {

class World;

/// True for an address the browser may open: "http://" or "https://" (any letter case) followed
/// by a host, with no whitespace or control character anywhere.
bool isWebAddress(std::string_view url);

class SystemBrowser : public WorldSystem {
public:
    /// Hands an address to the platform; false when the platform could not open it.
    using Opener = std::function<bool(const std::string&)>;

    /// Installed by the desktop build; empty: log only.
    Opener opener;

    /// Opens `url`; false (and one log line) when it is not a web address or the opener failed.
    bool open(const std::string& url);
    /// Every address open() accepted in this run, oldest first.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

/// The world's browser, added on first use.
SystemBrowser& systemBrowser(World& world);

}  // namespace sky
