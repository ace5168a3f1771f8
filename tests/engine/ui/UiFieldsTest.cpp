/*
 * Writes component fields by name through the type registry, as text-driven callers do, and reads
 * them back to see conversions and limits applied. A table drives the plain values: each row finds
 * its type, adds that component to a fresh object, sets the field and compares the two values as
 * text. A separate test covers a field that refers to another component, and lookup by base type
 * name.
 */
#include <sstream>
#include <string>
#include <variant>

#include "UiFixture.h"
#include "platform/engine/ui/RawImage.h"

namespace outpost {
namespace {

class UiFieldsTest : public testing::UiFixture {};

// Values of the kinds these fields hold, as text, so that a mismatch reads plainly.
std::string show(const Value& v) {
  // The stream prints six significant digits, so smaller differences between two doubles do not
  // show.
  std::ostringstream out;
  // Without the kind, a double 1.0 and an integer 1 would both print as 1 and pass as equal.
  out << v.kindName() << " ";
  // get_if gives null unless the value holds that very type, so at most one of these lines prints.
  // A value of some other kind shows its kind name alone.
  if (auto* b = std::get_if<bool>(&v.v)) out << (*b ? "true" : "false");
  if (auto* i = std::get_if<std::int64_t>(&v.v)) out << *i;
  if (auto* d = std::get_if<double>(&v.v)) out << *d;
  if (auto* t = std::get_if<std::string>(&v.v)) out << '"' << *t << '"';
  if (auto* x = std::get_if<Vec2>(&v.v)) out << x->x << "," << x->y;
  if (auto* c = std::get_if<Color>(&v.v)) out << c->r << "," << c->g << "," << c->b << "," << c->a;
  return out.str();
}

// The two values differ where the field converts or limits: an enum is written by name and read as
// its number, a fill amount of 1.5 comes back as 1, and the integer 100 written to maxValue comes
// back as a double.
struct FieldCase {
  const char* type;
  const char* field;
  Value written;
  Value read;  // what reading the field back gives
};

// Scene files and the console reach the UI through these names; limits hold through them too.
TEST_F(UiFieldsTest, SceneFileNamesReachTheUiAndKeepTheirLimits) {
  const FieldCase cases[] = {
      {"Text", "text", Value("Kills: 3"), Value("Kills: 3")},
      {"Text", "fontSize", Value(0), Value(1)},
      {"Text", "alignment", Value("Center"), Value(int(Text::Alignment::Center))},
      {"Text", "color", Value(Color{0, 0, 0, 1}), Value(Color{0, 0, 0, 1})},
      {"UiImage", "fillAmount", Value(1.5), Value(1.0)},
      {"UiImage", "fillAmount", Value(-0.25), Value(0.0)},
      {"UiImage", "fillAmount", Value(0.4), Value(double(0.4f))},
      {"UiImage", "sprite", Value("Sprites/Health"), Value("Sprites/Health")},
      {"UiImage", "fillMethod", Value("Radial"), Value(int(UiImage::FillMethod::Radial))},
      {"UiImage", "catchesPointer", Value(false), Value(false)},
      {"RawImage", "texture", Value("Textures/Flag"), Value("Textures/Flag")},
      {"CanvasGroup", "alpha", Value(0.5), Value(0.5)},
      {"CanvasGroup", "alpha", Value(3.0), Value(1.0)},
      {"CanvasGroup", "interactable", Value(false), Value(false)},
      {"Slider", "maxValue", Value(100), Value(100.0)},
      {"Slider", "wholeNumbers", Value(true), Value(true)},
      {"Slider", "interactable", Value(false), Value(false)},
      {"Button", "interactable", Value(false), Value(false)},
      {"Canvas", "sortingOrder", Value(999), Value(999)},
      {"Canvas", "scaleMode", Value("ScreenPixels"), Value(int(Canvas::ScaleMode::ScreenPixels))},
      {"Canvas", "matchWidthOrHeight", Value(-1.0), Value(0.0)},
      {"RectLayout", "anchorMin", Value(Vec2{0, 1}), Value(Vec2{0, 1})},
      {"RectLayout", "sizeDelta", Value(Vec2{96, 96}), Value(Vec2{96, 96})},
  };
  SceneObject& hud = canvas("HUD").object();
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const TypeInfo* type = TypeRegistry::get().find(c.type);
    // An ASSERT ends the whole test, leaving later rows unchecked, because the next steps would
    // use a null pointer. The EXPECT below lets the remaining rows run.
    ASSERT_NE(type, nullptr);
    // A new object for each row keeps one row's writes from affecting the next, even for the same
    // field.
    Component* component = world.createObject(c.type, &hud).addComponent(*type);
    const FieldInfo* field = type->field(c.field);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->set);
    field->set(component, c.written);
    EXPECT_EQ(show(field->get(component)), show(c.read));
  }
}

TEST_F(UiFieldsTest, ATargetGraphicIsWiredAsAComponentReference) {
  SceneObject& hud = canvas("HUD").object();
  SceneObject& fire = world.createObject("Fire", &hud);
  UiImage* image = fire.addComponent<UiImage>();
  Button* button = fire.addComponent<Button>();
  const FieldInfo* field = button->typeInfo().field("tintTarget");
  ASSERT_NE(field, nullptr);
  // The reference is passed as the base Component type, yet the field must end up pointing at this
  // same image.
  field->set(button, Value(Ref<Component>(image)));
  EXPECT_EQ(button->tintTarget.get(), image);
  EXPECT_TRUE(button->typeInfo().isA("Control"));
  EXPECT_TRUE(image->typeInfo().isA("UiGraphic"));
  // Asking for the base type's name has to find the derived image, so lookup follows inheritance
  // and not just exact names.
  EXPECT_EQ(fire.getComponent("UiGraphic"), image);
}

}  // namespace
}  // namespace outpost
