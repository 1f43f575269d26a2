# Thin wrapper over the CMake presets. The two commands users need: make play, make test.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: play test bench bootstrap build-release build-asan fuzz clean install uninstall package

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

# Installs the game, its desktop file and icons under PREFIX; uninstall removes what it installed.
install: build-release
	@cmake --install build/release --prefix "$(PREFIX)"

uninstall:
	@test -f build/release/install_manifest.txt || { echo "nothing installed from this tree"; exit 1; }
	@xargs -d '\n' rm -f -- < build/release/install_manifest.txt
	@rm -f build/release/install_manifest.txt

# A Debian package in build/release (skyport_VERSION_ARCH.deb).
package: build-release
	@cd build/release && cpack -G DEB

clean:
	@rm -rf build
