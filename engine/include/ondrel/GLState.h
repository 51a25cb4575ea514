#pragma once
// GLState: the GL settings that the drawables of a render pass have made, so that a draw reaches GL only with
// what differs from them. Every draw still asks for each piece of state it relies on, and the record, not GL,
// answers: no draw depends on what the draw before it left, while GL sees only real changes (switching
// texture units that are already off costs a software renderer far more than the draw itself).
//
// The record trusts only what was set through it since Track(), which the stage calls when it begins a pass.
// Untracked (before that, and in a copy) it remembers nothing and every request reaches GL, as without a
// record. Code that changes this state behind the record during a tracked pass says so: Forget() for anything,
// ForgetActiveBinding() after a texture was made (making one binds it on the active unit). UI thread only.

#include "ondrel/Export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace ondrel {

class ONDREL_API GLState {
public:
    // The texture units the record keeps; requests for further units always reach GL.
    static constexpr unsigned kUnits = 8;

    // The texture environment settings of a unit, in the order a texture environment applies them.
    enum class TexEnv {
        Mode,
        CombineRgb,
        Source0Rgb,
        Source1Rgb,
        Source2Rgb,
        Operand0Rgb,
        CombineAlpha,
        Source0Alpha,
        Source1Alpha,
        Source2Alpha,
        Operand0Alpha,
    };
    static constexpr std::size_t kTexEnvSettings = 11;

    GLState() = default;
    // A copy knows nothing and does not track: only one record at a time may speak for the GL context.
    GLState(const GLState&) noexcept {}
    GLState& operator=(const GLState& other) noexcept;

    // Forgets everything, then keeps every setting made through the record.
    void Track();
    // Forgets everything; a tracking record goes on tracking.
    void Forget();
    bool IsTracking() const { return tracking_; }
    // GL bound a texture on the active unit behind the record (making a texture does).
    void ForgetActiveBinding();

    // The depth test with that comparison, or off for 0.
    void SetDepthTest(std::uint32_t function);
    // Culling of that face, or off for 0.
    void SetCullFace(std::uint32_t face);
    // Blending on, with these factors.
    void SetBlend(std::uint32_t source, std::uint32_t destination);
    void SetVertexArray(bool on);
    void SetColorArray(bool on);

    // The number of texture units GL offers (asked once per tracked pass, at least 1).
    unsigned UnitCount();
    // Makes the unit active for texture and client state.
    void SelectUnit(unsigned unit);
    // 2D texturing on the unit with the texture bound and its coordinates drawn from `coords` (four u, v pairs
    // of 16.16 numbers, read when the draw happens).
    void EnableTexture(unsigned unit, std::uint32_t name, const std::int32_t* coords);
    // 2D texturing and the texture coordinate array off on the unit.
    void DisableTexture(unsigned unit);
    // One texture environment setting of the unit, as the raw GL value.
    void SetTexEnv(unsigned unit, TexEnv setting, std::int32_t value);
    // Texturing off on every unit from `first` on, then unit 0 active for texture and client state.
    void DisableUnitsFrom(unsigned first);

private:
    struct Unit {
        std::optional<bool> texturing;
        std::optional<bool> coordArray;
        std::optional<std::uint32_t> binding;
        std::array<std::optional<std::int32_t>, kTexEnvSettings> environment;
    };

    // What the record knows; an empty optional is a setting it does not know.
    struct Known {
        std::optional<unsigned> activeUnit;
        std::optional<unsigned> clientUnit;
        std::optional<bool> depthTest;
        std::optional<std::uint32_t> depthFunction;
        std::optional<bool> cullFace;
        std::optional<std::uint32_t> culledFace;
        std::optional<bool> blend;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> blendFactors;
        std::optional<bool> vertexArray;
        std::optional<bool> colorArray;
        std::array<Unit, kUnits> units;
    };

    // Calls `apply` unless the record knows `known` already holds `wanted`; keeps `wanted` while tracking.
    template <class T, class Apply>
    void Change(std::optional<T>& known, const T& wanted, Apply apply) {
        if (known == wanted) {
            return;
        }
        apply();
        if (tracking_) {
            known = wanted;
        }
    }
    // Calls `apply` with the unit's record; for a unit beyond the kept ones, with a spare record that knows
    // nothing (made only then: every draw asks for several units, and a record is over a hundred bytes).
    template <class Apply>
    void ForUnit(unsigned unit, Apply apply) {
        if (unit < kUnits) {
            apply(known_.units[unit]);
            return;
        }
        Unit spare;
        apply(spare);
    }
    void EnableTexture(Unit& record, unsigned unit, std::uint32_t name, const std::int32_t* coords);
    void DisableTexture(Unit& record, unsigned unit);
    void ActivateUnit(unsigned unit);
    void ActivateClientUnit(unsigned unit);

    bool tracking_ = false;
    unsigned unitCount_ = 0;  // 0: not asked yet
    // Every kept unit from this one on is known to have texturing and its coordinate array off, so turning
    // the units off from there on needs no look at them (every draw asks for that).
    unsigned offFrom_ = kUnits;
    Known known_;
};

}  // namespace ondrel
