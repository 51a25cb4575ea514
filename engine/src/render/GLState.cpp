/*
 * Records what GL was last told, so that a draw can ask for the state it needs and requests that
 * change nothing can be skipped. The record holds only while GL state changes go through it; after
 * outside calls, Forget or ForgetActiveBinding must clear what may have become stale. Per-unit
 * settings select their texture unit only when a call is really due, and DisableUnitsFrom switches
 * off the units a draw leaves unused.
 */
#include "ondrel/GLState.h"

#include <GLES/gl.h>

namespace ondrel {

namespace {

// The GL names of the texture environment settings, in the order of GLState::TexEnv.
constexpr GLenum kTexEnvNames[GLState::kTexEnvSettings] = {
    GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,   GL_SRC0_RGB,  GL_SRC1_RGB,  GL_SRC2_RGB,      GL_OPERAND0_RGB,
    GL_COMBINE_ALPHA,    GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA, GL_OPERAND0_ALPHA,
};

void Switch(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

void SwitchArray(GLenum array, bool on) {
    if (on) {
        glEnableClientState(array);
    } else {
        glDisableClientState(array);
    }
}

}  // namespace

// Copies nothing: the target forgets what it knew and stops tracking until Track is called.
GLState& GLState::operator=(const GLState& /*other*/) noexcept {
    Forget();
    tracking_ = false;
    return *this;
}

void GLState::Track() {
    Forget();
    tracking_ = true;
}

void GLState::Forget() {
    known_ = Known();
    unitCount_ = 0;
    // No unit is known to be off yet, so the next DisableUnitsFrom has to consider every recorded
    // unit.
    offFrom_ = kUnits;
}

// Only the active unit can have been rebound, so the others keep their records. If the active unit
// is itself unknown, any of them may be affected and all bindings are forgotten.
void GLState::ForgetActiveBinding() {
    if (known_.activeUnit.has_value()) {
        if (*known_.activeUnit < kUnits) {
            known_.units[*known_.activeUnit].binding.reset();
        }
        return;
    }
    for (Unit& unit : known_.units) {
        unit.binding.reset();
    }
}

// Zero switches the test off and leaves the comparison function as it was; any other value
// switches it on and is passed as the function.
void GLState::SetDepthTest(std::uint32_t function) {
    Change(known_.depthTest, function != 0, [function] { Switch(GL_DEPTH_TEST, function != 0); });
    if (function != 0) {
        Change(known_.depthFunction, function, [function] { glDepthFunc(function); });
    }
}

void GLState::SetCullFace(std::uint32_t face) {
    Change(known_.cullFace, face != 0, [face] { Switch(GL_CULL_FACE, face != 0); });
    if (face != 0) {
        Change(known_.culledFace, face, [face] { glCullFace(face); });
    }
}

void GLState::SetBlend(std::uint32_t source, std::uint32_t destination) {
    Change(known_.blend, true, [] { glEnable(GL_BLEND); });
    Change(known_.blendFactors, std::pair{source, destination}, [=] { glBlendFunc(source, destination); });
}

void GLState::SetVertexArray(bool on) {
    Change(known_.vertexArray, on, [on] { SwitchArray(GL_VERTEX_ARRAY, on); });
}

void GLState::SetColorArray(bool on) {
    Change(known_.colorArray, on, [on] { SwitchArray(GL_COLOR_ARRAY, on); });
}

unsigned GLState::UnitCount() {
    if (unitCount_ != 0) {
        return unitCount_;
    }
    // Stays at 1 if the query writes nothing, so at least one unit is always reported.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    const unsigned count = units > 0 ? static_cast<unsigned>(units) : 1U;
    if (tracking_) {
        unitCount_ = count;
    }
    return count;
}

void GLState::ActivateUnit(unsigned unit) {
    Change(known_.activeUnit, unit, [unit] { glActiveTexture(GL_TEXTURE0 + unit); });
}

void GLState::ActivateClientUnit(unsigned unit) {
    Change(known_.clientUnit, unit, [unit] { glClientActiveTexture(GL_TEXTURE0 + unit); });
}

// GL keeps separate selections for texture state and for client arrays, so both must be moved.
void GLState::SelectUnit(unsigned unit) {
    ActivateUnit(unit);
    ActivateClientUnit(unit);
}

void GLState::EnableTexture(unsigned unit, std::uint32_t name, const std::int32_t* coords) {
    ForUnit(unit, [&](Unit& record) { EnableTexture(record, unit, name, coords); });
}

void GLState::EnableTexture(Unit& record, unsigned unit, std::uint32_t name, const std::int32_t* coords) {
    // Recorded units from offFrom_ upwards are known to be off, so enabling one beyond it must
    // raise the mark: with offFrom_ at 1, enabling unit 2 moves it to 3.
    if (unit >= offFrom_) {
        offFrom_ = unit + 1;
    }
    // The coordinate pointer goes to the client unit, whatever the record knows of the array's switch.
    ActivateClientUnit(unit);
    glTexCoordPointer(2, GL_FIXED, 0, coords);
    // Acts on the client unit selected just above, so the selection must come first.
    Change(record.coordArray, true, [] { glEnableClientState(GL_TEXTURE_COORD_ARRAY); });
    Change(record.texturing, true, [this, unit] {
        ActivateUnit(unit);
        glEnable(GL_TEXTURE_2D);
    });
    Change(record.binding, name, [this, unit, name] {
        ActivateUnit(unit);
        glBindTexture(GL_TEXTURE_2D, name);
    });
}

void GLState::DisableTexture(unsigned unit) {
    ForUnit(unit, [&](Unit& record) { DisableTexture(record, unit); });
}

void GLState::DisableTexture(Unit& record, unsigned unit) {
    Change(record.texturing, false, [this, unit] {
        ActivateUnit(unit);
        glDisable(GL_TEXTURE_2D);
    });
    Change(record.coordArray, false, [this, unit] {
        ActivateClientUnit(unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    });
}

void GLState::SetTexEnv(unsigned unit, TexEnv setting, std::int32_t value) {
    const auto index = static_cast<std::size_t>(setting);
    ForUnit(unit, [&](Unit& record) {
        Change(record.environment[index], value, [this, unit, index, value] {
            ActivateUnit(unit);
            glTexEnvx(GL_TEXTURE_ENV, kTexEnvNames[index], value);
        });
    });
}

// Turns off texturing and coordinate arrays from the given unit upwards. With first at 1 and
// offFrom_ at 3, units 1 and 2 are handled, the recorded units from 3 on are skipped, and a
// tracking record then lowers offFrom_ to 1.
void GLState::DisableUnitsFrom(unsigned first) {
    const unsigned units = UnitCount();
    const unsigned kept = units < kUnits ? units : kUnits;
    const unsigned knownOff = offFrom_ < kept ? offFrom_ : kept;
    for (unsigned unit = first; unit < knownOff; ++unit) {
        DisableTexture(known_.units[unit], unit);
    }
    // Units past the recorded range are not covered by offFrom_ and are visited on each call;
    // starting at the larger bound avoids handling a unit twice or touching one below first.
    for (unsigned unit = first > kept ? first : kept; unit < units; ++unit) {
        DisableTexture(unit);
    }
    if (tracking_ && first < offFrom_) {
        offFrom_ = first;
    }
    // Leaves unit 0 selected on both sides, whichever units were touched.
    SelectUnit(0);
}

}  // namespace ondrel
