JOBS ?= $(shell nproc)
# CI treats every compiler warning as an error.
WERROR := $(if $(filter true 1,$(CI)),ON,OFF)
SOURCES = find src tests bench -name '*.cpp' -o -name '*.h'

.PHONY: run test build deps configure bench sanitize format format-check clean

run: build
	build/Pantrelle

test: build
	ctest --preset dev -j $(JOBS)

bench: build
	build/bench/bench_recipe_list

build: configure
	cmake --build --preset dev -j $(JOBS)

configure: deps
	cmake --preset dev -DPANTRELLE_WERROR=$(WERROR)

sanitize: deps
	cmake --preset asan -DPANTRELLE_WERROR=$(WERROR)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

format: deps
	$(SOURCES) | xargs clang-format -i

format-check: deps
	$(SOURCES) | xargs clang-format --dry-run --Werror

deps:
	scripts/install-packages.sh

clean:
	rm -rf build build-asan
