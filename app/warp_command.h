#pragma once
// {"cmd":"warp","path":P,"position":[x,y,z]}: puts the object at P at a world position at once,
// through its navigation agent when it has one (so the crowd does not pull it back), so that a
// script can bring two characters together.
namespace lc::automation {
class Driver;
}

namespace lc {

void AddWarpCommand(automation::Driver& driver);

}  // namespace lc
