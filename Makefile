# The two commands of the README, `make run` (builds the door and starts a local session in
# demo/) and `make test` (builds the door and its tests and runs every test), and the rest:
# each builds only what it needs and has scripts/ensure-deps.sh check only the packages that
# needs.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
# The package is built on its own, optimised (its binary stripped), with the C++ run-time
# linked in.
DEB_BUILD ?= build-deb
DEB_OPTIONS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLLWRIGHT_STATIC_RUNTIME=ON

.PHONY: run build test bench install deb fuzz sanitize tidy clean

run:
	@scripts/ensure-deps.sh door
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target pollwright
	cd demo && ../$(BUILD)/pollwright

build:
	@scripts/ensure-deps.sh install
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test:
	@scripts/ensure-deps.sh test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/ensure-deps.sh bench
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
	  -DPOLLWRIGHT_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@scripts/run-benchmarks.sh $(BUILD)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deb:
	@scripts/ensure-deps.sh package
	@cmake -S . -B $(DEB_BUILD) $(DEB_OPTIONS) >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	@ls $(DEB_BUILD)/pollwright_*.deb

fuzz:
	@scripts/ensure-deps.sh door clang libclang-rt-dev
	@scripts/fuzz-interpreter.sh
	@scripts/fuzz-telnet.sh

sanitize:
	@scripts/ensure-deps.sh test
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPOLLWRIGHT_SANITIZE=ON -DBUILD_TESTING=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=verify_asan_link_order=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS)

tidy:
	@scripts/ensure-deps.sh door clang-tidy
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '$(CURDIR)/(app|doorkit|serial)/'

clean:
	rm -rf $(BUILD) $(DEB_BUILD) build-sanitize build-fuzz build-startup
