#pragma once

// The process-wide tables every map view reads: the tile flag tables
// ("SOTP.DAT", "GOTP.DAT") and the tile attribute table ("gndattr.tbl").
// The map view loads the absent ones when it is built and frees them all
// when it goes.
void LoadMapViewTables();
void FreeMapViewTables();
