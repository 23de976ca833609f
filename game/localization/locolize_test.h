#pragma once
// The language test panel: shows the current language, and its buttons switch the localization
// service to English, Russian or French and show a sample text.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

class Text;
template <class T>
class TypeBuilder;

class LocolizeTest : public Behaviour {
 public:
  Ref<Text> CurrentText;  // designer

  // Button callbacks.
  void English();
  void Russian();
  void French();

  void Start() override;

  static void Reflect(TypeBuilder<LocolizeTest>& t);

 private:
  void Switch(const char* language, const char* sampleKey);
};

}  // namespace lc
