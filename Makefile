# The two commands a newcomer needs: `make play` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build test play bench soak format clean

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

# An hour of survival at full speed: no crash, no stall, memory flat.
soak: build
	@$(BUILD_DIR)/tests/soak/survival_soak --minutes 60

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR)
