-- A new player: the name and difficulty form (gui_player_form.lua) under "New player".

GetScript():LoadFile(filename("{StaticPath}/gui/gui_player_form.lua"))

function FillWindow(wnd)
	gui_player_form.fill(wnd, "New player")
end
