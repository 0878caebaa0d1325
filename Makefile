# Entry points. `make run` and `make test` work from a clean clone on a fresh machine.
JOBS ?= $(shell nproc)
PRESET ?= release
# `snake run` opens a window where a display is and runs headless where none is;
# `make run ARGS=--headless` insists on headless.
ARGS ?=

.PHONY: setup build run test test-asan bench clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/app/snake run $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

bench: build
	@bash scripts/bench.sh build/$(PRESET)

clean:
	rm -rf build
