-- The first player's name, asked at the first start: the name and difficulty form
-- (gui_player_form.lua) under "Welcome".

GetScript():LoadFile(filename("{StaticPath}/gui/gui_player_form.lua"))

function FillWindow(wnd)
	gui_player_form.fill(wnd, "Welcome")
end
