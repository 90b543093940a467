-- The head-up display of the scrolling level: the shared band and bonuses (gui_hud.lua), and below
-- the band the bar of the time left, full at the start, running down.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_hud.lua"))
local P, H = gui_parts, gui_hud

function FillWindow(wnd)
	H.top(wnd)
	H.bar_caption(wnd, "captionTime", "Time")
	P.bar(wnd, "pbTime", 310, 533, 260, 1)
	H.effects(wnd)
end
