#pragma once
// IVisitor: an operation applied to one object of the scene by its Visit; Visit does not walk children.

namespace ondrel {

class Asset;
class Component;

class IVisitor {
public:
    IVisitor() = default;
    IVisitor(const IVisitor&) = delete;
    IVisitor& operator=(const IVisitor&) = delete;
    virtual ~IVisitor() = default;

    virtual void Visit(Component* component) = 0;
    virtual void Visit(Asset* asset) = 0;
};

}  // namespace ondrel
