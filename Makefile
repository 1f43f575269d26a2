# Thin wrapper over the CMake presets. Everyday: make check. Before pushing and in CI: make test.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: web play-web test-web bench-web play check test test-asan bench bootstrap build-release build-asan fuzz clean install uninstall package

bootstrap:
	@./scripts/bootstrap

build-release: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# One clang tree serves both the sanitizer tests and the fuzz targets.
build-asan: bootstrap
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# With a display the game starts at the splash; without one the headless demo flies a free flight.
play: build-release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./build/release/skyport $(ARGS); \
	else ./build/release/skyport --start free-flight $(ARGS); fi

# The release tests and scenarios: the quick loop.
check: build-release
	@ctest --preset release -j $(JOBS)

# Unit tests under ASan/UBSan (scenarios are covered by check).
test-asan: build-asan
	@ctest --preset asan -j $(JOBS) -E '^scenario/'

# Every fuzz target in fuzz/, FUZZ_SECONDS of wall time in all, up to JOBS at once.
fuzz: build-asan
	@./scripts/run-fuzzers build/asan $(FUZZ_SECONDS) $(JOBS)

# The full suite CI runs, in this order.
test:
	@$(MAKE) --no-print-directory check
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory fuzz
	@$(MAKE) --no-print-directory test-web

# Without a display the GL benchmarks run under Xvfb (Mesa's software rasteriser).
bench: build-release
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
		xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/bench/skyport_bench $(ARGS); \
	else ./build/release/bench/skyport_bench $(ARGS); fi

# The browser build: build/web/dist is the whole site (copy it to any static web host). The first
# run builds SDL2, Bullet and fmt for WebAssembly into a cache outside the clone (scripts/bootstrap-web).
WEB_ENV = NODE_PATH=/usr/share/nodejs
# Node 20 runs emscripten 3.1.6 output only without its own fetch.
WEB_NODE = node;--no-experimental-fetch
web:
	@prefix=$$(./scripts/bootstrap-web | tail -1) && \
	$(WEB_ENV) emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DSKYPORT_WEB_PREFIX="$$prefix" "-DCMAKE_CROSSCOMPILING_EMULATOR=$(WEB_NODE)" >/dev/null && \
	$(WEB_ENV) cmake --build build/web -j $(JOBS)

# The browser build's tests: the scenario suite under node, then the page in headless Chromium (the
# saves test reads what the page stored with the desktop game).
test-web: web build-release
	@ctest --test-dir build/web -j $(JOBS) --output-on-failure

# The browser build's figures beside the native software renderer's (Mesa under Xvfb).
bench-web: web build-release
	@xvfb-run -a -s "-screen 0 1920x1080x24" node tests/web/bench.mjs
	@xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/bench/skyport_bench \
		--benchmark_filter='BM_AirportGlFrame(OnRunway|InFlight)/|BM_ColdStartExecToFirstFrameWindow' $(ARGS)

# Serves build/web/dist on 127.0.0.1 and prints the address.
play-web: web
	@node tests/web/serve.mjs build/web/dist $(or $(PORT),8080)

# One picture of every level at its telling moment into docs/levels/ (the README's contact sheet).
gallery: build-release
	@./scripts/gallery build/release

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
