/*
 * Finds a font file on the host for a Shift-JIS face name by asking Fontconfig. The face is first
 * mapped to a host family; the match then weighs that family with language, weight and
 * scalability, and the path, family and index of the result are copied out. When no match can be
 * made, the FontFile comes back with nothing filled in.
 */
#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/freetype_fonts.h"
#include "platform/game_strings.h"

namespace platform {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Fc(const char* s) {
  return reinterpret_cast<const FcChar8*>(s);
}

// Fontconfig loads its configuration at the first match and keeps it for the process; it is
// released at exit, so that the leak checker of the test builds sees a clean end.
class Session {
 public:
  Session() : ready_(FcInit() == FcTrue) {}
  ~Session() {
    if (ready_) FcFini();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  bool ready() const { return ready_; }

 private:
  bool ready_;
};

}  // namespace

std::string_view HostFamilyFor(std::string_view sjis_face) {
  if (sjis_face == texts::FaceGothic()) return "IPAGothic";
  if (sjis_face == texts::FacePGothic()) return "IPAPGothic";
  if (sjis_face == texts::FaceMincho()) return "IPAMincho";
  if (sjis_face == texts::FacePMincho()) return "IPAPMincho";
  return {};
}

FontFile MatchFontFile(std::string_view sjis_face, int weight) {
  static Session session;
  if (!session.ready()) return {};
  Pattern want(FcPatternCreate());
  if (!want) return {};
  const std::string family(HostFamilyFor(sjis_face));
  // For an unknown face the pattern names no family, and language, weight and scalability alone
  // steer the choice.
  if (!family.empty()) FcPatternAddString(want.get(), FC_FAMILY, Fc(family.c_str()));
  FcPatternAddString(want.get(), FC_LANG, Fc("ja"));
  // Fontconfig has its own weight scale: an OpenType weight of 400 becomes 80.
  FcPatternAddInteger(want.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddBool(want.get(), FC_SCALABLE, FcTrue);
  // Both substitutions have to run before FcFontMatch: the first applies the configured rules, the
  // second fills in what is still unset.
  FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());

  FcResult result = FcResultNoMatch;
  Pattern found(FcFontMatch(nullptr, want.get(), &result));
  FontFile file;
  if (!found) return file;
  FcChar8* value = nullptr;
  // The string belongs to found and dies with it, so it is copied.
  if (FcPatternGetString(found.get(), FC_FILE, 0, &value) == FcResultMatch)
    file.path = reinterpret_cast<const char*>(value);
  if (FcPatternGetString(found.get(), FC_FAMILY, 0, &value) == FcResultMatch)
    file.family = reinterpret_cast<const char*>(value);
  int index = 0;
  if (FcPatternGetInteger(found.get(), FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
  return file;
}

}  // namespace platform
