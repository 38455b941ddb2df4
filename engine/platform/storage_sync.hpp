#pragma once

namespace engine {

// Tells the machine that files the game saved should now reach lasting storage. On the
// desktop a file is there once written, so this does nothing; in a browser the data folder is
// a copy in memory of the page's IndexedDB store, and this starts writing it back (without
// waiting: the page finishes it, one write at a time, and again if more came meanwhile). Safe
// from any thread.
void SyncSavedFiles();

}  // namespace engine
