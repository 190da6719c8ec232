# The two commands: `make run` and `make test`.
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)
ARGS   ?=

.PHONY: run test build game configure setup bench clean

setup: build/.setup-done
build/.setup-done: scripts/setup
	bash scripts/setup
	@mkdir -p build && touch $@

configure: setup
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET)

# Everything: the game, its libraries, every test program and benchmark.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game alone, for make run: about half of what build does (no test
# programs, no benchmarks).
game: configure
	cmake --build $(BUILD) -j $(JOBS) --target fitgame

run: game
	$(BUILD)/app/fitgame $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
