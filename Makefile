# Harvest Arm — the commands a developer types. See README.md.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
WEB_BUILD  ?= build-web
HOST       ?= 127.0.0.1
PORT       ?= 8080
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build test check-headers test-sanitize bench play shots format lint tidy clean soak fuzz deps-web web-build web test-web bench-web

all: build

deps:
	@./scripts/deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every header of engine/, game/, app/ and tools/ compiled on its own (cmake/HeaderCheck.cmake).
check-headers: build
	cmake --build $(BUILD) --target header_check -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer (no benchmarks).
test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DHARVEST_SANITIZE=ON -DHARVEST_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

# The long checks, outside CI's `make test`: the bot plays SOAK_LEVELS levels (asserting no level
# beyond its bound, memory flat after the warm-up and a steady rate, and printing the curve), and
# the game is killed at random moments SOAK_KILLS times on one save.
SOAK_LEVELS ?= 300
SOAK_KILLS  ?= 200
soak: build
	$(BUILD)/tests/soak_game --levels $(SOAK_LEVELS)
	cd $(BUILD)/tests && HARVEST_KILLS=$(SOAK_KILLS) ./test_integration --gtest_filter='KillTest.*'

# The fuzz targets under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, built by
# clang in $(FUZZ_BUILD), each for FUZZ_SECONDS from a copy of its checked-in corpus (new inputs
# stay in the build folder; a crash leaves its input there and fails the target).
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 120
FUZZ_TARGETS := fuzz_document fuzz_level_file fuzz_store fuzz_rich_text
fuzz:
	@./scripts/deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVEST_FUZZ=ON \
		-DHARVEST_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/crashes/$$t && \
		cp -n fuzz/corpus/$$t/* $(FUZZ_BUILD)/corpus/$$t/ && \
		echo "== $$t for $(FUZZ_SECONDS) s" && \
		ASAN_OPTIONS=detect_leaks=1 $(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_BUILD)/crashes/$$t/ $(FUZZ_BUILD)/corpus/$$t || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

play: build
	$(BUILD)/app/harvest-arm $(ARGS)

# The browser version (see README, "In a browser"): installs what it needs, builds into
# $(WEB_BUILD)/page, prints the sizes; `web` then serves it on $(HOST):$(PORT).
deps-web:
	@./scripts/deps.sh
	@./scripts/deps-web.sh

web-build: deps-web
	JOBS=$(JOBS) ./scripts/web-build.sh $(WEB_BUILD)

web: web-build
	./scripts/web-serve.sh $(WEB_BUILD)/page $(HOST) $(PORT)

# The page in headless Chromium on a phone's viewport, served from 127.0.0.1; then its speed
# (first frame, frames per second at device scale 1 and 3), also limited to two cores.
test-web: web-build
	cd web && HARVEST_WEB_PAGE=$(CURDIR)/$(WEB_BUILD)/page node --test --test-concurrency=1 tests/
	@$(MAKE) --no-print-directory bench-web

bench-web:
	@echo "== the page on this machine"
	@cd web && HARVEST_WEB_PAGE=$(CURDIR)/$(WEB_BUILD)/page node bench.mjs
	@echo "== the page on two cores (taskset -c 0,1)"
	@cd web && HARVEST_WEB_PAGE=$(CURDIR)/$(WEB_BUILD)/page taskset -c 0,1 node bench.mjs

# The pictures in docs/, taken offscreen while the bot plays (ARGS="--size 1440x3200" for another screen).
shots: build
	$(BUILD)/app/harvest-shots --out docs $(ARGS)

# Formatting and naming (CONTRIBUTING.md): `format` rewrites every C++ file in place; `lint` fails
# on a clang-format or clang-tidy finding in the files changed since LINT_BASE (default main) or,
# on main, in the last commit; `tidy` runs clang-tidy over every file of the build.
CXX_FOLDERS := engine game app tools tests bench fuzz
LINT_JOBS   ?= 2
format:
	@./scripts/deps.sh lint
	find $(CXX_FOLDERS) -name '*.h' -o -name '*.cpp' | xargs clang-format -i

lint: $(BUILD)/CMakeCache.txt
	@./scripts/deps.sh lint
	LINT_JOBS=$(LINT_JOBS) ./scripts/lint.sh $(BUILD)

tidy: $(BUILD)/CMakeCache.txt
	@./scripts/deps.sh lint
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '/(engine|game|app|tools|tests|bench|fuzz)/'

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WEB_BUILD)
