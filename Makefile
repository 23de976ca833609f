# The two commands a newcomer needs: `make play` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= scene csv wav keybindings replay automation

.PHONY: deps configure build test play bench soak fuzz format clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset release >/dev/null

build: configure
	@cmake --build --preset release -j $(JOBS)

test: build
	@ctest --preset release -j $(JOBS)

play: build
	@$(BUILD_DIR)/lastcall

bench: configure
	@cmake --build --preset release -j $(JOBS) --target benchmarks
	@bash bench/run.sh $(BUILD_DIR)

# Each fuzz target under libFuzzer for FUZZ_SECONDS (make fuzz FUZZ_TARGETS=scene FUZZ_SECONDS=3600).
fuzz:
	@bash scripts/install-deps.sh fuzz
	@CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLC_LIBFUZZER=ON -DLC_BUILD_TESTS=OFF -DLC_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# An hour of survival at full speed: no crash, no stall, memory flat.
soak: build
	@$(BUILD_DIR)/tests/soak/survival_soak --minutes 60

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) build-fuzz
