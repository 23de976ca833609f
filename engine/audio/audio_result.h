#pragma once
// Outcomes of audio calls: run-time answers the caller may act on (or ignore), never exceptions.
namespace lc::audio {

enum class AudioResult {
  Ok,
  NotFound,          // no event, bus or snapshot has that path
  InvalidHandle,     // released, never created, or from an engine that is gone
  WrongKind,         // a snapshot path where an event is wanted, or the other way round
  NoSample,          // the event has no sample that could be loaded
  NoVoice,           // every voice is busy with sounds of higher priority
  PoolFull,          // every instance slot is taken
  UnknownParameter,  // the instance has no parameter of that name
  OutOfRange,        // a value outside what the call accepts
};

const char* ToString(AudioResult result);

}  // namespace lc::audio
