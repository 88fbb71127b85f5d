# The two everyday commands: `make run` (the app on the embedded demo service) and `make test`.
PRESET ?= release
BIN := build/bin
PREFIX ?= /usr/local

.PHONY: all deps build run test bench sanitize shots format install package web

all: build

deps:
	@scripts/install-deps --check 2>/dev/null || scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

run: build
	$(BIN)/soggiorno --demo

test: build
	ctest --preset $(PRESET)

sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize
	ctest --preset sanitize

# In a real window: on the display there is, or on an Xvfb display of its own.
bench: build
	@scripts/with-display sh -c 'for b in $(BIN)/bench_*; do echo "== $$b"; $$b || exit 1; done'
	@if [ -f build/web/soggiorno.wasm ] && [ -d tests/web/node_modules ]; then \
	  echo "== web (bench/web_bench.mjs)"; node bench/web_bench.mjs; fi

# The app as WebAssembly in build/web/ (see README): the libraries come from a cache outside the tree.
web: deps
	@scripts/install-deps --web --check 2>/dev/null || scripts/install-deps --web
	@scripts/build-web-deps >/dev/null
	@cmake --preset web >/dev/null
	@cmake --build --preset web
	@if [ -x scripts/web-shell ]; then scripts/web-shell build/web; fi

shots: build
	scripts/make-shots

# The programs into PREFIX/bin and their resources into PREFIX/share/soggiorno.
install: build
	cmake --install build --prefix $(PREFIX)

# A Debian package in build/package/ (install it with `sudo apt-get install ./build/package/soggiorno_*.deb`).
package: build
	@cmake --build --preset $(PRESET) --target package

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The web build in a phone's browser (see README): served by the demo service at /app/.
.PHONY: web-run web-test bench-web
BIND ?= 127.0.0.1
WEB_PORT ?= 8080

web-run: web build
	@scripts/web-run $(BIND) $(WEB_PORT)

# Browser tests: the flows of tests/web/flows in headless chromium with a phone's screen and touch.
web-test: web build
	node tests/web/run-tests.mjs

bench-web: web build
	node bench/web_bench.mjs
