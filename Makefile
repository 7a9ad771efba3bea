# The entry points: `make run`, `make test`, `make build-plain`,
# `make test-plain`, `make bench`, `make fuzz` and `make tsan`. Each installs what is missing first
# (tools/install-deps is quick when nothing is).

JOBS    ?= $(shell nproc)
BUILD   ?= build
TESTDIR ?= build-test
CMAKE_GEN := -G Ninja

.PHONY: run test test-plain bench fuzz tsan deps build build-test build-plain clean

deps:
	@tools/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target velmora

# Without a display the game runs headless; give it a bounded run there.
RUN_ARGS ?= $(if $(DISPLAY)$(WAYLAND_DISPLAY),,--frames 600)
# `make run` opens on the splash film and the main menu; `make run
# STAGE="--stage testland 1"` plays the sample stage at once, and `make run
# STAGE=--sample` shows the engine's sample scene.
STAGE   ?=

run: build
	./$(BUILD)/velmora --bundle bundle $(STAGE) $(RUN_ARGS) $(ARGS)

# The sanitized test build uses clang, which compiles it in about half the
# CPU time GCC takes, with precompiled headers, which take off another third,
# and in unity batches, which halve what is left; the program's own build
# stays with GCC and without them, so both compilers' warnings are heard and
# a missing include is found.
build-test: deps
	cmake -S . -B $(TESTDIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
	  -DVELMORA_PCH=ON -DVELMORA_UNITY=ON -DVELMORA_BENCH_COMPILE_ONLY=ON \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(TESTDIR) -j $(JOBS)

# Every source and test file compiled on its own, the way a contributor's
# plain configure does it: GCC, no unity batches, no precompiled headers,
# tests and benchmarks built and linked. The test build's batches and
# precompiled headers hide a file that leans on what another includes; run
# this before a stop that adds or moves includes.
PLAINDIR ?= build-plain

build-plain: deps
	cmake -S . -B $(PLAINDIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_PCH=OFF -DVELMORA_UNITY=OFF
	cmake --build $(PLAINDIR) -j $(JOBS)

# The plain build's tests, through CTest as `make test` runs the sanitized
# ones: what a contributor's plain configure and `ctest` meet. CI keeps its
# one run of `make test`.
test-plain: build-plain
	cd $(PLAINDIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Each test program runs as one process or a few shards (cmake/Velmora.cmake);
# tools/test-suite builds them and runs them through tools/run-tests, then
# prints the wall and CPU time the build and the tests took.
test: deps
	@tools/test-suite $(TESTDIR) $(JOBS)

# Builds the benchmarks in Release (the test build compiles their sources,
# so that they keep building, but links and runs none) and runs each
# program once;
# BENCH_ARGS go to every program, e.g. BENCH_ARGS=--benchmark_filter=Stage.
BENCHDIR   ?= build-bench
BENCH_ARGS ?=

bench: deps
	cmake -S . -B $(BENCHDIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON
	cmake --build $(BENCHDIR) -j $(JOBS)
	@for program in $$(find $(BENCHDIR)/bench -type f -name '*_bench' -perm -u+x | sort); do \
	  echo "== $$program"; $$program $(BENCH_ARGS) || exit 1; done

# Builds the fuzzers with clang and runs each for FUZZ_TIME seconds, two at a
# time (tools/fuzz says more).
FUZZDIR   ?= build-fuzz
FUZZ_TIME ?= 300

fuzz: deps
	FUZZ_BUILD=$(FUZZDIR) FUZZ_TIME=$(FUZZ_TIME) FUZZ_JOBS=$(JOBS) tools/fuzz

# Builds the test programs that start threads with ThreadSanitizer and runs
# them, then the audio tests TSAN_REPEAT times (tools/tsan says more).
TSANDIR     ?= build-tsan
TSAN_REPEAT ?= 20

tsan: deps
	TSAN_BUILD=$(TSANDIR) TSAN_JOBS=$(JOBS) TSAN_REPEAT=$(TSAN_REPEAT) tools/tsan

clean:
	rm -rf $(BUILD) $(TESTDIR) $(PLAINDIR) $(BENCHDIR) $(FUZZDIR) $(TSANDIR)
