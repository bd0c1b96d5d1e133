# Two entry points for a fresh Debian machine: `make play` and `make test`.
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),-DPILEUP_WERROR=ON,)

.PHONY: play test setup release asan bench clean

setup:
	@scripts/setup

release: setup
	cmake --preset release $(WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS)

asan: setup
	cmake --preset asan $(WERROR) >/dev/null
	cmake --build --preset asan -j $(JOBS)

play: release
	./build/release/app/pileup $(ARGS)

test: asan release
	ctest --preset asan -j $(JOBS)
	scripts/ci-checks build/release

bench: release
	./build/release/bench/pileup_bench

clean:
	rm -rf build
