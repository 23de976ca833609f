#pragma once
// Which build this is: the version and, when built from a git checkout, its commit
// ("0.1.0+1a2b3c4d5e6f"). A recording keeps it, so a replay on another build can say so.
namespace lc {

const char* BuildId();

}  // namespace lc
