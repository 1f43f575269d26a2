/*
 * Vets a web address, records it and hands it to the platform. SystemBrowser::open() runs
 * isWebAddress() first, so a refused address reaches neither the record nor the opener.
 * systemBrowser() returns the world's instance, adding one if needed.
 */
#include "platform/browser/system_browser.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sky {

namespace {
// `prefix` must be given in lower case, since just the characters of `s` are folded.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char p, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == p;
           });
}
}  // namespace

bool isWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://")) rest = 8;
    else if (startsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (rest >= url.size() || url[rest] == '/') return false;  // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool SystemBrowser::open(const std::string& url) {
    if (!isWebAddress(url)) {
        logWarning("browser: refused to open '{}': only http and https addresses are opened", url);
        return false;
    }
    // Recorded before the opener runs, so an address the system fails to open is still listed.
    opened_.push_back(url);
    if (!opener) {
        logInfo("browser: would open {}", url);
        return true;
    }
    if (!opener(url)) {
        logWarning("browser: the system could not open {}", url);
        return false;
    }
    return true;
}

SystemBrowser& systemBrowser(World& world) {
    if (auto* b = world.system<SystemBrowser>()) return *b;
    return world.addSystem(std::make_unique<SystemBrowser>());
}

}  // namespace sky
