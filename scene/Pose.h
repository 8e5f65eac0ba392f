#pragma once
// Where an object is and how it is turned: an accumulated rotation and an
// accumulated translation, composed as translation x rotation, so an object
// turns about its own origin and always moves along the world axes.

#include "core/Math.h"

struct Pose {
    Mat4 rotationMatrix;
    Mat4 translationMatrix;

    // Turn by angle x factor radians about the local x, y or z axis (single precision product).
    void rotateX(double angle, double factor);
    void rotateY(double angle, double factor);
    void rotateZ(double angle, double factor);
    // rotateX(x, factor), then rotateY(y, factor), then rotateZ(z, factor).
    void rotate(float x, float y, float z, double factor);

    void translate(double x, double y, double z);
    void translate(float x, float y, float z) { translate(double(x), double(y), double(z)); }

    Mat4 composed() const { return translationMatrix * rotationMatrix; }
};
