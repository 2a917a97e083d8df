# Two entry points: `make run` starts the program on the sample data set,
# `make test` builds and runs the whole test suite under the sanitizers.
# Both install what the machine is missing first. `make fuzz` builds the
# libFuzzer targets with clang and runs each briefly. `make tsan` runs the
# threaded tests under ThreadSanitizer (a build of its own). `make test-plain`
# runs the suite without sanitizers, where freed memory is reused at once.

JOBS ?= $(shell nproc)
GEN := -G Ninja
RELEASE_DIR := build/release
ASAN_DIR := build/asan
TSAN_DIR := build/tsan
PLAIN_DIR := build/plain
FUZZ_DIR := build/fuzz
DATA_DIR := build/data

.PHONY: run test test-plain tsan fuzz bench deps build-release build-asan data screens clean format-check

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake -S . -B $(RELEASE_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_BENCH=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQV_SANITIZE=ON -DQV_TESTS=ON >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)

# Built again over the same folder on every `make run`: the builder's own
# files are refreshed, the player's settings, books and saves there are kept.
# Remove build/data to start afresh.
data: build-release
	@mkdir -p $(DATA_DIR)
	@$(RELEASE_DIR)/tools/make-sample-data $(DATA_DIR)

run: data
	@HARROWEN_DATA=$(abspath $(DATA_DIR)) $(RELEASE_DIR)/harrowen

# The play-through replayed headless on sample data of its own, built afresh
# in the screens folder, so that the contact sheet never depends on how the
# player played and build/data, the player's folder, is never touched. Its
# screenshots are laid out in one picture: build/screens/contact-sheet.png.
# GALLERY=1 adds the pane gallery's windows (its --shot run on fresh sample
# data of its own too).
SCREENS_DIR := build/screens
PLAY_SCRIPT := tests/app/play/play-through.txt
screens: build-release
	@rm -rf $(SCREENS_DIR) && mkdir -p $(SCREENS_DIR)/play
	@$(RELEASE_DIR)/tools/make-sample-data $(SCREENS_DIR)/data >/dev/null
	@cd $(SCREENS_DIR)/play && HARROWEN_HEADLESS=1 HARROWEN_DATA=$(abspath $(SCREENS_DIR)/data) \
		HARROWEN_INPUT=$(abspath $(PLAY_SCRIPT)) $(abspath $(RELEASE_DIR))/harrowen
	@if [ -n "$(GALLERY)" ]; then $(RELEASE_DIR)/tools/make-sample-data $(SCREENS_DIR)/gallery >/dev/null && \
		$(RELEASE_DIR)/tools/pane-gallery $(SCREENS_DIR)/gallery --headless --shot >/dev/null; fi
	@$(RELEASE_DIR)/tools/contact-sheet $(SCREENS_DIR)/contact-sheet.png \
		$(addprefix $(SCREENS_DIR)/play/,$(shell sed -n 's/^screenshot //p' $(PLAY_SCRIPT))) \
		$(if $(GALLERY),$(SCREENS_DIR)/gallery)

test: build-asan
	@cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

# Release-like code with assertions kept, no sanitizer: the allocator hands a
# freed address to the next object at once, so a stale pointer shows here.
test-plain: deps
	@cmake -S . -B $(PLAIN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DQV_TESTS=ON >/dev/null
	@cmake --build $(PLAIN_DIR) -j $(JOBS)
	@cd $(PLAIN_DIR) && ctest --output-on-failure -j $(JOBS)

# The suites that run threads: the dispatcher's queue, the worker thread, the
# monitor, the ring buffer, the audio callbacks and the network link.
TSAN_CORE := Thread*:ThreadHang*:Monitor*:RingBuffer*:WaitSet*:Pass.*
TSAN_PLATFORM := AudioLayer*:MidiStream*:NetTest*:FakeClockRest*:RealClockRest*
TSAN_LINK := LSocket*

tsan: deps
	@cmake -S . -B $(TSAN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQV_TSAN=ON -DQV_TESTS=ON >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target test_core test_platform test_link
	@export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(abspath tests/tsan.supp)"; \
		$(TSAN_DIR)/tests/test_core --gtest_brief=1 --gtest_filter='$(TSAN_CORE)' && \
		$(TSAN_DIR)/tests/test_platform --gtest_brief=1 --gtest_filter='$(TSAN_PLATFORM)' && \
		$(TSAN_DIR)/tests/test_link --gtest_brief=1 --gtest_filter='$(TSAN_LINK)'

# Every libFuzzer target, built by clang in a tree of its own, run from its
# seeds for FUZZ_RUNS inputs; a crash or a leak fails the run.
FUZZ_RUNS ?= 2000
fuzz: deps
	@bash scripts/install-deps.sh fuzz
	@cmake -S . -B $(FUZZ_DIR) $(GEN) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQV_SANITIZE=ON -DQV_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz-all
	@bash scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_RUNS)

# Every benchmark runs; the status fails afterwards when one reported an error.
bench: build-release
	@bash scripts/run-benches.sh $(RELEASE_DIR)/bench

# The formatting of the lines this branch changed since it left main.
format-check:
	@bash scripts/check-format.sh

# What the builds made, and nothing else: build/data is the player's folder
# (his save, settings, books, lists, portrait, profile, album and
# screenshots) and stays; README says how to start afresh.
clean:
	rm -rf $(RELEASE_DIR) $(ASAN_DIR) $(TSAN_DIR) $(PLAIN_DIR) $(FUZZ_DIR) $(SCREENS_DIR)
	@rmdir build 2>/dev/null || true
