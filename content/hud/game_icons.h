#pragma once
// The game's own icons ("icon/<name>" sprites): "plane", "engine", "gear", "brake", "lights", "ad"
// and "coin", drawn with the engine's icon pen.

namespace content {

/// Registers the game's icons with the engine (sky::registerIcon); once.
void registerGameIcons();

}  // namespace content
