// The real font service: faces found through fontconfig, glyphs rendered by FreeType.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/font_service.h"

namespace platform {

// The host family that stands for one of the game's faces: "ＭＳ ゴシック" IPAGothic,
// "ＭＳ Ｐゴシック" IPAPGothic, "ＭＳ 明朝" IPAMincho, "ＭＳ Ｐ明朝" IPAPMincho; empty for
// any other name.
std::string_view HostFamilyFor(std::string_view sjis_face);

struct FontFile {
  std::string path;    // empty when fontconfig knows no font at all
  int index = 0;       // face index within the file
  std::string family;  // the family fontconfig chose
};

// The font file for a face: the family of HostFamilyFor, or for any other name fontconfig's
// best match for Japanese text.
FontFile MatchFontFile(std::string_view sjis_face, int weight);

class FreeTypeFontService final : public FontService {
 public:
  FreeTypeFontService();
  ~FreeTypeFontService() override;
  FreeTypeFontService(const FreeTypeFontService&) = delete;
  FreeTypeFontService& operator=(const FreeTypeFontService&) = delete;

  std::unique_ptr<Font> OpenFont(const FontRequest& request) override;

  struct Library;

 private:
  std::shared_ptr<Library> library_;  // shared with every font opened, which outlive us
};

}  // namespace platform
