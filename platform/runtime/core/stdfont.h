// StdFont: a font description held by reference. Every change made in place
// reaches each holder through FontChanged(PropertyName).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/base/types.h"
#include "platform/runtime/core/variant.h"

namespace plat::rt {

class StdFont {
 public:
  StdFont();  // "宋体" 9 points, weight 400, charset 134
  static std::shared_ptr<StdFont> New() { return std::make_shared<StdFont>(); }
  std::shared_ptr<StdFont> Clone() const;

  const std::string& Name() const { return name_; }
  void Name(const std::string& v);
  Currency Size() const { return size_; }
  void Size(Currency v);
  void Size(double points) { Size(Currency::FromDouble(points)); }
  bool Bold() const { return weight_ >= 700; }
  void Bold(bool v) { Weight(v ? 700 : 400); }
  int16_t Weight() const { return weight_; }
  void Weight(int16_t v);
  bool Italic() const { return italic_; }
  void Italic(bool v);
  bool Underline() const { return underline_; }
  void Underline(bool v);
  bool Strikethrough() const { return strike_; }
  void Strikethrough(bool v);
  int16_t Charset() const { return charset_; }
  void Charset(int16_t v);

  // Copies every value of other into this font (one FontChanged("")).
  void Assign(const StdFont& other);
  // Value equality (name without regard to case).
  bool SameAs(const StdFont& other) const;

  // lfHeight -(Size x 96 / 72, half to even); the caller deletes the font.
  HFONT CreateHFont() const;
  // The same font kept by this object (made on first use, replaced after a
  // change once the holders have been told); the caller does not delete it.
  HFONT Handle() const;
  ~StdFont();
  StdFont(const StdFont&) = delete;
  StdFont& operator=(const StdFont&) = delete;

  // Holders subscribe; the token ends the subscription.
  using Listener = std::function<void(const std::string& PropertyName)>;
  int Subscribe(Listener l);
  void Unsubscribe(int token);

 private:
  void Changed(const char* name);
  std::string name_;
  Currency size_;
  int16_t weight_ = 400;
  bool italic_ = false, underline_ = false, strike_ = false;
  int16_t charset_ = 134;
  mutable HFONT cached_;
  std::map<int, Listener> listeners_;
  int next_ = 1;
};

}  // namespace plat::rt
