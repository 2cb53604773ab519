#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/classes/Exception.h"
#include "toolkit/classes/Persistent.h"

namespace toolkit {

// A named persistent object with an owner. The owner frees its components when it is freed (the
// newest first); a component freed earlier leaves its owner's list by itself.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    const std::vector<TComponent*>& Components() const { return FComponents; }
    TComponent* FindComponent(const std::string& name) const;
    // The owned component of that name and class; raises EPropertyError when there is none.
    template <class T>
    T& Component(const std::string& name) const {
        auto* found = dynamic_cast<T*>(FindComponent(name));
        if (!found) throw EPropertyError("Component " + name + " not found in " + FName);
        return *found;
    }

    // The nesting of stored descriptions: a control's parent is the object it is nested in. The base
    // class has no parent and nests nothing.
    virtual void SetParentComponent(TComponent* parent);
    // The components written nested in this one when `root` is written.
    virtual std::vector<TComponent*> GetChildren(const TComponent& root) const;

    bool IsLoading() const { return FLoading; }
    // Called once a description has been read into this component and all its siblings.
    virtual void Loaded();

    // A method that stored descriptions may bind events to, by name (the form's handlers).
    template <class T, class... Args>
    void PublishMethod(const std::string& name, void (T::*method)(Args...)) {
        T* self = static_cast<T*>(this);
        FMethods[name] = std::function<void(Args...)>([self, method](Args... args) {
            (self->*method)(std::forward<Args>(args)...);
        });
    }
    // The published method of that name and signature; raises EPropertyError otherwise.
    template <class... Args>
    std::function<void(Args...)> FindMethod(const std::string& name) const {
        auto it = FMethods.find(name);
        if (it == FMethods.end()) throw EPropertyError("Method " + name + " not found in " + ClassName());
        auto* method = std::any_cast<std::function<void(Args...)>>(&it->second);
        if (!method) throw EPropertyError("Method " + name + " has the wrong parameters for this event");
        return *method;
    }

    // Used by the description reader.
    void SetLoading(bool loading) { FLoading = loading; }

protected:
    // Frees the owned components now, the newest first.
    void DestroyComponents();

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* FOwner;
    std::string FName;
    int FTag = 0;
    bool FLoading = false;
    std::vector<TComponent*> FComponents;
    std::map<std::string, std::any> FMethods;
};

} // namespace toolkit
