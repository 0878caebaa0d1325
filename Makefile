# Entry points. `make run` and `make test` work from a clean clone on a fresh machine.
# At most one compile per 2 GiB of memory: the sanitizer build's largest test sources take
# up to 4 GiB each, and a full set of them at once would run a machine out of memory.
MEM_JOBS := $(shell awk '/^MemTotal/ {j = int($$2 / 2097152); print (j < 1 ? 1 : j)}' /proc/meminfo)
CPU_JOBS := $(shell nproc)
JOBS ?= $(shell if [ $(MEM_JOBS) -lt $(CPU_JOBS) ]; then echo $(MEM_JOBS); else echo $(CPU_JOBS); fi)
PRESET ?= release
# `snake run` opens a window where a display is and runs headless where none is;
# `make run ARGS=--headless` insists on headless.
ARGS ?=

.PHONY: setup configure build run test test-asan benchmarks bench clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET) >/dev/null

# The game and every test program; the benchmarks are left to `make bench`.
build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Only what the game needs: the `snake` executable and its window module.
run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target snake
	./build/$(PRESET)/app/snake run $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

benchmarks: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target snake_benchmarks

bench: benchmarks
	@bash scripts/bench.sh build/$(PRESET)

clean:
	rm -rf build
