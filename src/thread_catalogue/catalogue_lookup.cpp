#include "thread_catalogue/catalogue_lookup.h"

#include <vector>

#include "common/lookup.h"
#include "common/text.h"

namespace lh::thread_catalogue {
namespace {

// A size's text: an empty first line, then its items (a label line and a value line, or a
// single line) separated by an empty line. A missing item is left out whole.
class SizeText {
 public:
  void item(std::string_view label, std::string_view value) {
    lines_.push_back("");
    lines_.push_back(label);
    lines_.push_back(value);
  }
  void item(std::string_view label, CatalogueText value) { item(label, value.view()); }
  void item(std::string_view label, const std::optional<CatalogueText>& value) {
    if (value) item(label, *value);
  }
  void line(std::string_view text) {
    lines_.push_back("");
    lines_.push_back(text);
  }
  std::string text() const { return joinLines(lines_); }

 private:
  std::vector<std::string_view> lines_;
};

}  // namespace

std::optional<std::string> pipeThreadText(std::string_view key) {
  auto keyOf = [](const auto& row) { return row.key; };
  if (const auto* g = lookupByDisplayKey(kGRows, key, keyOf)) {
    SizeText t;
    t.item("大径尺寸:", g->major);
    t.item("中径尺寸:", g->pitchWithTolerance);
    t.line("内螺纹取上差；外螺纹取下差。");
    t.item("小径尺寸:", g->minor);
    t.line(g->threadsPerInch);
    return t.text();
  }
  if (const auto* r = lookupByDisplayKey(kRRows, key, keyOf)) {
    SizeText t;
    t.item("大径(基准直径)", r->major);
    t.item("基准距离:", r->gaugeDistance);
    t.item("中径尺寸:", r->pitch);
    t.item("小径尺寸:", r->minor);
    t.item("螺纹长度:", r->threadLength);
    t.line(r->threadsPerInch);
    return t.text();
  }
  if (const auto* pt = lookupByDisplayKey(kPtRows, key, keyOf)) {
    SizeText t;
    t.item("大径尺寸:", pt->major);
    t.item("小径尺寸:", pt->minor);
    t.item("预孔直径:", pt->preDrill);
    t.line(pt->threadsPerInch);
    return t.text();
  }
  return std::nullopt;
}

std::optional<std::string> continuationText(std::string_view key) {
  auto keyOf = [](const auto& row) { return row.key; };
  if (const auto* n = lookupByDisplayKey(kNptRows, key, keyOf)) {
    SizeText t;
    t.item("大径(基准直径)", n->major);
    t.item("基准距离:", n->gaugeLength);
    t.item("中径尺寸:", n->pitch);
    t.item("小径尺寸:", n->minor);
    t.item("螺纹长度:", n->threadLength);
    return t.text();
  }
  if (const auto* u = lookupByDisplayKey(kUnifiedRows, key, keyOf)) {
    SizeText t;
    t.item("公称直径:", u->nominal);
    t.item("预孔直径:", u->tapDrill);
    return t.text();
  }
  return std::nullopt;
}

const Family* familyByHotspot(std::string_view hotspot) {
  return lookupByDisplayKey(kFamilies, hotspot, [](const Family& f) { return f.hotspot; });
}

}  // namespace lh::thread_catalogue
