# Everything is built under build/, which git ignores.

BUILD ?= build/release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
CASES ?= 20000

PROGRAM_NEEDS := g++ cmake
TEST_NEEDS := $(PROGRAM_NEEDS) libgtest-dev libgmock-dev
SOURCES = $(shell find src tests bench -name '*.cpp' -o -name '*.h' -o -name '*.inc')

# $(call build,folder,CMake options,target)
build = cmake -S . -B $(1) $(2) $(CMAKE_FLAGS) && cmake --build $(1) -j $(JOBS) --target $(3)
SANITIZE := -DCMAKE_BUILD_TYPE=Debug -DDOVREL_TESTS=ON -DDOVREL_SANITIZE=ON
CTEST := ctest -j $(JOBS) --output-on-failure --no-tests=error --test-dir

.PHONY: programs run test accuracy bench sanitize damage lint format clean

programs:
	@tools/require $(PROGRAM_NEEDS)
	$(call build,$(BUILD),,six_programs)

run: programs
	rm -rf build/flood-wave && mkdir -p build && cp -r examples/flood-wave build/
	cd build/flood-wave && "$(abspath $(BUILD))/bin/dovrel_trap"
	@echo "The results are in build/flood-wave: hydrographs in nettsq.dat, the report in netprint.dat."

test:
	@tools/require $(TEST_NEEDS)
	$(call build,$(BUILD),-DDOVREL_TESTS=ON,all)
	$(CTEST) $(BUILD)

accuracy:
	@tools/require $(TEST_NEEDS)
	$(call build,$(BUILD),-DDOVREL_TESTS=ON,dovrel_tests)
	$(BUILD)/tests/dovrel_tests --gtest_filter='ExactSolution.*' --gtest_brief=1

bench:
	@tools/require $(PROGRAM_NEEDS)
	$(call build,$(BUILD),-DDOVREL_BENCHMARK=ON,benchmark)
	$(BUILD)/bench/benchmark

sanitize:
	@tools/require $(TEST_NEEDS)
	$(call build,build/sanitize,$(SANITIZE),all)
	$(CTEST) build/sanitize

damage:
	@tools/require $(TEST_NEEDS)
	$(call build,build/sanitize,$(SANITIZE),dovrel_tests)
	DOVREL_DAMAGED_CASES=$(CASES) $(CTEST) build/sanitize -R DamagedInput --timeout 86400

lint:
	@tools/require $(PROGRAM_NEEDS) clang-format clang-tidy
	@clang-format --dry-run --Werror $(SOURCES)
	tools/check-includes
	cmake -S . -B build/lint
	find src -name '*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy --quiet -p build/lint

format:
	@tools/require clang-format
	@clang-format -i $(SOURCES)

clean:
	rm -rf build
