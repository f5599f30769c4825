/*
 * A polymorphic base and its derived class, with a downcast check between two libraries.
 */
#pragma once
struct Base {
  virtual ~Base();
};
struct High : Base {
  ~High() override;
};
bool IsHigh(const Base* object);
