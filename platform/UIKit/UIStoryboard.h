#pragma once
// Storyboards: screens described in a resource file (`<name>.storyboard` in
// the resource directory; the format is in docs/storyboard.md) and built by
// class name through the class registry.
//
// Instantiating a screen creates its object (and those of its relationships,
// e.g. a navigation controller's root) but never builds its view: the screen
// gets a ViewTemplate and builds its view from it when it first loads it.
// A list view in a template gets its cell prototypes, each a template of its
// own that builds a fresh cell tree.
//
// Problems (unknown classes or keys, outlets of the wrong kind, a declared
// outlet left unconnected, an action the target lacks) go to the problem
// handler: printed to the console by default; tests install one that fails.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Foundation/NSObject.h"
#include "platform/UIKit/UIView.h"

class UIStoryboard;

namespace pw {

namespace storyboard {
struct Document;  // the parsed file (internal)
struct Node;      // one object of a view tree (internal)
}  // namespace storyboard

using StoryboardProblemHandler = std::function<void(const std::string& problem)>;
// Replaces the handler (empty: the console); returns the previous one.
StoryboardProblemHandler setStoryboardProblemHandler(StoryboardProblemHandler handler);
void reportStoryboardProblem(const std::string& problem);

// A view tree to build: a screen's view, or a cell prototype.
class ViewTemplate {
 public:
  ViewTemplate(std::shared_ptr<const storyboard::Document> document, const storyboard::Node* root, std::string ownerId);

  // Builds a new tree and connects its outlets and actions; connections to
  // the owner's id go to `owner` (the screen; for a prototype, the screen
  // that holds the list). For a prototype the root is the cell and its own
  // outlets are set on it. Null (and a problem) when the tree can't be built.
  Ref<UIView> instantiate(const Ref<NSObject>& owner) const;
  const std::string& rootClassName() const;

 private:
  std::shared_ptr<const storyboard::Document> document_;
  const storyboard::Node* root_;
  std::string ownerId_;
};

// A cell prototype as a list view receives it.
class CellPrototype {
 public:
  CellPrototype(NSString reuseIdentifier, std::shared_ptr<const ViewTemplate> tmpl, Weak<NSObject> owner)
      : reuseIdentifier_(std::move(reuseIdentifier)), template_(std::move(tmpl)), owner_(std::move(owner)) {}
  const NSString& reuseIdentifier() const { return reuseIdentifier_; }
  const std::string& className() const { return template_->rootClassName(); }
  // A new cell (its class is the prototype's), its subtree and its outlets.
  Ref<UIView> instantiate() const { return template_->instantiate(owner_.lock()); }

 private:
  NSString reuseIdentifier_;
  std::shared_ptr<const ViewTemplate> template_;
  Weak<NSObject> owner_;
};

// Implemented by the screen classes (UIViewController) so that the storyboard
// can hand them what it knows.
class StoryboardScene {
 public:
  virtual ~StoryboardScene() = default;
  // Right after creation: the storyboard, the scene's identifier (may be
  // empty) and the template of its view (null when the scene has no view).
  virtual void storyboardDidInstantiate(const Ref<UIStoryboard>& storyboard, const NSString& identifier,
                                        std::shared_ptr<const ViewTemplate> viewTemplate) = 0;
  // A relationship to another scene, in file order: "rootViewController" (a
  // navigation controller's root), "viewControllers", "leftViewController",
  // ... The child is already instantiated.
  virtual void addStoryboardChild(const std::string& relationship, const Ref<NSObject>& child) = 0;
};

// Implemented by list views (tables, collections).
class StoryboardPrototypeHost {
 public:
  virtual ~StoryboardPrototypeHost() = default;
  virtual void registerStoryboardPrototype(const NSString& reuseIdentifier,
                                           std::shared_ptr<const CellPrototype> prototype) = 0;
};

}  // namespace pw

class UIStoryboard : public NSObject {
 public:
  // The storyboard `<name>.storyboard` in the resource directory; null (and a
  // problem) when it is missing or malformed. The file is parsed once.
  static Ref<UIStoryboard> storyboardWithName(const NSString& name);
  // A storyboard file by path (tests).
  static Ref<UIStoryboard> storyboardWithPath(const std::string& path);
  // Parses XML text; `error` receives the reason for a null result.
  static Ref<UIStoryboard> storyboardWithXML(const std::string& xml, std::string* error = nullptr);

  // The screen with this storyboard identifier: null for an unknown
  // identifier. The object is always a pw::StoryboardScene.
  Ref<NSObject> instantiateViewControllerWithIdentifier(const NSString& identifier);
  // The same, null when the screen is not a T.
  template <class T>
  Ref<T> instantiateViewControllerWithIdentifier(const NSString& identifier) {
    return std::dynamic_pointer_cast<T>(instantiateViewControllerWithIdentifier(identifier));
  }
  Ref<NSObject> instantiateInitialViewController();

  // Every identifier in file order.
  std::vector<NSString> identifiers() const;
  // The checks a load makes, for every scene and prototype at once, without
  // building anything: classes known and of the right kind, keys known,
  // declared outlets connected. Empty when all is well.
  std::vector<std::string> validate() const;

  explicit UIStoryboard(std::shared_ptr<const pw::storyboard::Document> document);

 private:
  Ref<NSObject> instantiateScene(const std::string& sceneId, int depth);
  std::shared_ptr<const pw::storyboard::Document> document_;
};
