# The two commands of the README: `make run` builds the door and starts a local session in
# demo/, `make test` builds everything and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench fuzz sanitize tidy clean

deps:
	@scripts/ensure-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd demo && ../$(BUILD)/pollwright

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/run-benchmarks.sh $(BUILD)

fuzz:
	@scripts/ensure-deps.sh clang libclang-rt-dev
	@scripts/fuzz-interpreter.sh
	@scripts/fuzz-telnet.sh

sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPOLLWRIGHT_SANITIZE=ON -DPOLLWRIGHT_BENCH=OFF >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=verify_asan_link_order=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS)

tidy: configure
	@scripts/ensure-deps.sh clang-tidy
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '$(CURDIR)/(app|doorkit|serial)/'

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
