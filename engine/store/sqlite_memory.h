#pragma once
// SQLite's heap: the event log writes rows in every frame with events, and SQLite (built
// without its lookaside buffers here) makes and frees the same cursor and record blocks for
// each. Served by a recycler, that allocates nothing once warm. Installed before SQLite's first
// use in the process; a later call, or one after SQLite has started, changes nothing.
namespace lc::store {

void InstallSqliteMemory();

}  // namespace lc::store
