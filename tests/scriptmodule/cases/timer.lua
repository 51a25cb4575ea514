-- ElapsedTimer on the fake clock (65536 ticks a second).
local expect = require "expect"

return {
    {"NewTimerIsStopped", function()
        local timer = ElapsedTimer()
        expect.eq(timer:IsStopped(), true)
        timer:Start()
        expect.eq(timer:IsStopped(), false)
    end},
    {"ElapsedTimeSincePreviousReading", function()
        local timer = ElapsedTimer()
        timer:Start()
        advance_clock(0.25)
        timer:GetElapsedTime()
        advance_clock(0.5)
        expect.eq(timer:GetElapsedTime(), 0.5)
        expect.eq(timer:GetElapsedTime(), 0)
    end},
    {"StoppedTimeDoesNotCount", function()
        local timer = ElapsedTimer()
        timer:Start()
        advance_clock(1)
        timer:Stop()
        local stopped = timer:GetTime()
        expect.eq(stopped, 1)
        advance_clock(2)
        expect.eq(timer:GetTime(), stopped)
        timer:Start()
        expect.eq(timer:GetTime(), stopped)
        advance_clock(0.5)
        expect.eq(timer:GetTime(), 1.5)
    end},
    {"AdvanceMovesTheFrozenClock", function()
        local timer = ElapsedTimer()
        timer:Start()
        timer:Stop()
        local before = timer:GetTime()
        timer:Advance()
        expect.near(timer:GetTime() - before, 0.1, 1e-4)
        timer:Advance()
        expect.near(timer:GetTime() - before, 0.2, 1e-4)
    end},
    {"ResetRestarts", function()
        local timer = ElapsedTimer()
        timer:Start()
        advance_clock(3)
        timer:Reset()
        expect.eq(timer:GetTime(), 0)
        expect.eq(timer:IsStopped(), false)
        advance_clock(1)
        expect.eq(timer:GetTime(), 1)
    end},
}
