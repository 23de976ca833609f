# Writes OUT with the build's identity: the version and, in a git checkout, the commit. Run at
# every build; the file is rewritten only when the identity changed, so nothing recompiles else.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                RESULT_VARIABLE failed)
set(id "${VERSION}")
if(NOT failed AND commit)
  set(id "${VERSION}+${commit}")
endif()
set(text "// Generated at build time by cmake/build_id.cmake.\n#include \"app/build_id.h\"\n\nnamespace lc {\nconst char* BuildId() { return \"${id}\"; }\n}  // namespace lc\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
