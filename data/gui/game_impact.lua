-- The head-up display of the normal level: the shared band and bonuses (gui_hud.lua), and in boss
-- levels the bosses' damage filling a bar below the band.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_hud.lua"))
local P, H = gui_parts, gui_hud

function FillWindow(wnd)
	H.top(wnd)
	H.bar_caption(wnd, "lbBoss", "Boss")
	P.inset(wnd, "frmBoss", 304, 528, 272, 26, 6)
	P.bar(wnd, "pbBoss", 310, 533, 260)
	H.effects(wnd)
end
