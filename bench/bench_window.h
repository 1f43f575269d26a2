#pragma once
// A window for the GL benchmarks: none (and the benchmark skipped with the reason) when there is no
// display or it cannot open. One window per process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/desktop/window.h"

namespace bench {

inline std::unique_ptr<app::Window> openWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return nullptr;
    }
    std::string error;
    app::WindowOptions wo;
    wo.vsync = false;
    auto window = app::Window::open(wo, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

}  // namespace bench
