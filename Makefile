# The front door: make, make play, make test, make bench, make asan, make fuzz, make soak.
# Each target first installs whatever the build needs and is missing (scripts/install-deps).
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build play test bench asan fuzz soak clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/velmora play

# Window tests need a display: the whole suite runs under xvfb-run when none is set.
test: build
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1; then \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); \
	else \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); \
	fi

# Fails when a benchmark reports an error or a command-line figure cannot be measured.
bench: build
	@if [ ! -x $(BUILD)/velmora_bench ]; then echo "make bench: no benchmarks built (is libbenchmark-dev installed?)" >&2; exit 1; fi
	./$(BUILD)/velmora_bench
	@bash scripts/bench-cli $(BUILD)

asan: deps
	cmake -S . -B build-asan -G Ninja -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS) -LE window

# Every fuzz target for FUZZ_SECONDS each (default 30), the libraries under test instrumented too.
FUZZ_SECONDS ?= 30
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)
	@bash scripts/run-fuzz build-fuzz $(FUZZ_SECONDS)

# Not part of make test: SOAK_RACES headless races under the sanitizers (default 1000) with resident memory
# sampled, then SOAK_KILLS runs killed at random moments (default 50) with the save checked after each.
SOAK_RACES ?= 1000
SOAK_KILLS ?= 50
# The game is built optimised (with debug information) under the sanitizers, so that a thousand races fit in
# minutes rather than hours.
soak: deps
	cmake -S . -B build-soak -G Ninja -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_TESTS=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build-soak -j $(JOBS) --target velmora
	@bash scripts/soak build-soak/velmora $(SOAK_RACES) $(SOAK_KILLS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-soak
