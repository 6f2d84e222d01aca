# Harvest Arm — the commands a developer types. See README.md.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
WEB_BUILD  ?= build-web
HOST       ?= 127.0.0.1
PORT       ?= 8080
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build test test-sanitize bench play format clean deps-web web-build web test-web

all: build

deps:
	@./scripts/deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer (no benchmarks).
test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DHARVEST_SANITIZE=ON -DHARVEST_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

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

# The page in headless Chromium on a phone's viewport, served from 127.0.0.1.
test-web: web-build
	cd web && HARVEST_WEB_PAGE=$(CURDIR)/$(WEB_BUILD)/page node --test --test-concurrency=1 tests/

format:
	find engine app tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WEB_BUILD)
