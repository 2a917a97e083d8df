#pragma once
// Seed inputs of every fuzz target, made by the format writers. The bounded
// fuzz loops of the test suite start from them, and the libFuzzer targets'
// corpora are written from them when the targets are built, so no binary
// input is kept in the repository.
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzseeds {

using Input = std::vector<uint8_t>;
using Inputs = std::vector<Input>;

Inputs Epf();
Inputs Mpf();
Inputs Efa();
Inputs Pcx();
Inputs Jpeg();
Inputs EffectTable();
Inputs Archive();
Inputs CompressedBuffer();
Inputs MapEntry();
Inputs TileAttrText();
Inputs TileAnimationList();
// Ground tile stores, each behind the byte that picks its layout.
Inputs TileStore();
// "Light" table bodies, as the light list reads them.
Inputs LightTable();
// Bottom layer data ("daz%d.mbl"): table bodies and loose texts.
Inputs MapBottomRows();
// Background picture descriptions of both kinds.
Inputs MapBackDescriptions();
// Light alpha files ("healpha.bin").
Inputs LightAlphaFile();
// Static effect rows: table bodies of map numbers and their effects.
Inputs StaticEffectRows();
// Moving effect tables: a record count, then records with their formulas.
Inputs MovingEffectTables();
// Script texts that compile.
Inputs ScriptTexts();
// Script texts that run (the run target's inputs add a NUL and event bytes).
Inputs ScriptRunTexts();
Inputs ScriptStateBlobs();
// Save files of the adventure: small hand-built ones.
Inputs SaveFiles();
// Behaviour pattern files ("pattern.txt"): the sample's, and blocks that
// use every key, quotes, comments and long tokens.
Inputs PatternTexts();
// Event streams for the text editor (support/TextEditFuzz.h).
Inputs TextEditEvents();
// Byte streams of the link's frame receiver: the first byte chooses the
// framing (0 binary, 1 text armour), the rest arrives from the peer.
Inputs WireStreams();
// The private clipboard block and the candidate block (support/TextClipboardFuzz.h).
Inputs TextClipboardBlocks();
// Server data table packets (0x6F tables and directories) and a table body
// (support/MetaTableFuzz.h).
Inputs MetaTablePackets();
// Sequences of client packets for the local server, each packet behind its
// length byte (the local server's fuzz entry reads them so).
Inputs ClientPacketSequences();

// The seeds of a libFuzzer target by its short name ("epf", "archive",
// "script_run", ...); false for a name it does not know. The server packet
// seeds live with the packet tests: SeedsFor (support/fuzz/FuzzTargetSeeds.h)
// adds them.
bool ForTarget(const std::string& name, Inputs* out);

}  // namespace fuzzseeds
