#pragma once
// The plane shop: one row per plane, in the planes' order. Prices in coins (jetPrices); the
// showroom camera's distance and its limits for that plane's display model (metres).
#include <array>

namespace content {

struct PlaneShopRow {
    int price;
    float camDistance, camMin, camMax;
};

inline constexpr std::array<PlaneShopRow, 5> kPlaneShop{{
    {0, 16.0f, 10.0f, 26.0f},       // SkyHopper, owned from the first start
    {6000, 17.0f, 11.0f, 28.0f},    // CropDuster
    {15000, 24.0f, 15.0f, 36.0f},   // Pelican
    {30000, 28.0f, 18.0f, 42.0f},   // Skylark
    {50000, 24.0f, 15.0f, 38.0f},   // LazerFighter
}};

}  // namespace content
