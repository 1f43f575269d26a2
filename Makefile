# Thin wrapper over the CMake presets. The two commands users need: make play, make test.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: play test bench bootstrap build-release build-asan fuzz clean

bootstrap:
	@./scripts/bootstrap

build-release: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-asan: bootstrap
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# With a display the game starts at the splash; without one the headless demo flies a free flight.
play: build-release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./build/release/skyport $(ARGS); \
	else ./build/release/skyport --start free-flight $(ARGS); fi

test: build-release build-asan
	@ctest --preset release -j $(JOBS)
	@ctest --preset asan -j $(JOBS) -E '^scenario/'
	@$(MAKE) --no-print-directory fuzz

fuzz: bootstrap
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@./scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

# Without a display the GL benchmarks run under Xvfb (Mesa's software rasteriser).
bench: build-release
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
		xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/bench/skyport_bench $(ARGS); \
	else ./build/release/bench/skyport_bench $(ARGS); fi

clean:
	@rm -rf build
