// Components with owners: a component created with an owner is destroyed by it (the last
// created first). Nothing else in the program deletes a component, except TForm::Release,
// which defers the owner-independent destruction of a window until the current event returns.
#pragma once
#include <string>
#include <vector>

namespace ui {

class TObject {
 public:
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;  // destroys every owned component, then leaves its owner
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return Owner_; }
  const std::vector<TComponent*>& Components() const { return Components_; }
  // Destroys every owned component now, last created first. Derived destructors that own
  // native state call it first, so owned children never see a half-destroyed owner.
  void DestroyComponents();
  // Moves a component under this owner (taking it from its previous owner, if any).
  void InsertComponent(TComponent* C);
  // Gives up ownership of C without destroying it; C is left without an owner.
  void RemoveComponent(TComponent* C);

  std::string Name;

 private:
  TComponent* Owner_ = nullptr;          // not owned
  std::vector<TComponent*> Components_;  // owned
};

}  // namespace ui
