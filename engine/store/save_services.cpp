#include "engine/store/save_services.h"

#include <cassert>
#include <chrono>

#include "engine/core/log.h"

namespace lc::store {
namespace {
SaveServices* current = nullptr;
}

std::unique_ptr<SaveServices> SaveServices::Open(const std::filesystem::path& dir,
                                                 std::string& error) {
  SaveDatabase::OpenResult r = SaveDatabase::Open(dir);
  if (!r) {
    error = r.error;
    return nullptr;
  }
  return std::make_unique<SaveServices>(std::move(r.database));
}

SaveServices::SaveServices(std::unique_ptr<SaveDatabase> database)
    : database_(std::move(database)), prefs_(*database_), events_(*database_), scores_(*database_) {
  assert(!current && "only one SaveServices may be open at a time");
  current = this;
}

SaveServices::~SaveServices() {
  // Must run here, while the database is still open: members die in reverse order of declaration,
  // so `database_` goes last, after the stores that refer to it.
  events_.Flush();
  if (current == this) current = nullptr;
}

SaveServices* SaveServices::Current() {
  return current;
}

std::string SaveServices::WriteProblem() {
  if (!current) return "no save database is open";
  const std::string& problem = current->database().writeProblem();
  return problem.empty() ? std::string("the save database refused the write") : problem;
}

void SaveServices::EndOfFrame() {
  if (!database_->writeFailing()) {
    events_.Flush();
    return;
  }
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (now - lastRetry_ < kRetrySeconds) return;
  lastRetry_ = now;
  if (prefs_.RetryUnsaved()) events_.Flush();
}

Preferences* CurrentPrefs() {
  return current ? &current->prefs() : nullptr;
}

int StoredInt(std::string_view key, int defaultValue) {
  const Preferences* prefs = CurrentPrefs();
  return prefs ? prefs->GetInt(key, defaultValue) : defaultValue;
}

}  // namespace lc::store
